#include "MCP/HTTP/HTTPRequestReader.h"

#include <gtest/gtest.h>

#include <random>

#include "support/RowName.h"

namespace tarnwell {
namespace {

using State = HTTPRequestReader::State;

struct Outcome {
  State state = State::readingHead;
  std::string method = {};
  std::string body = {};
  int refusalStatus = 0;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
  *out << "state " << static_cast<int>(outcome.state) << ", method \"" << outcome.method << "\", body of "
       << outcome.body.size() << " bytes, status " << outcome.refusalStatus;
}

Outcome outcomeOf(HTTPRequestReader& reader) {
  switch (reader.state()) {
    case State::readingHead:
      return {};
    case State::readingBody:
      return {State::readingBody, reader.head().method};
    case State::complete:
      return {State::complete, reader.head().method, reader.takeBody()};
    case State::refused:
      return {.state = State::refused, .refusalStatus = reader.refusal().status};
  }
  return {};
}

Outcome read(std::string_view bytes, std::size_t pieceSize = std::string_view::npos) {
  HTTPRequestReader reader;
  while (!bytes.empty()) {
    reader.push(bytes.substr(0, pieceSize));
    bytes.remove_prefix(std::min(bytes.size(), pieceSize));
  }
  return outcomeOf(reader);
}

Outcome refused(int status) { return {.state = State::refused, .refusalStatus = status}; }

Outcome posted(const std::string& body) { return {State::complete, "POST", body}; }

/// A header block whose blank line ends at the given number of bytes.
std::string headOfSize(std::size_t size) {
  const std::string begin = "POST / HTTP/1.1\r\nX: ";
  const std::string end = "\r\n\r\n";
  return begin + std::string(size - begin.size() - end.size(), 'x') + end;
}

struct Row {
  const char* name;
  std::string bytes;
  Outcome outcome;
};

class HTTPReader : public testing::TestWithParam<Row> {};

TEST_P(HTTPReader, outcomeDoesNotDependOnTheCut) {
  const auto& [name, bytes, outcome] = GetParam();
  EXPECT_EQ(read(bytes), outcome);
  for (const std::size_t pieceSize : {1u, 2u, 3u, 7u, 1000u}) {
    EXPECT_EQ(read(bytes, pieceSize), outcome) << "in pieces of " << pieceSize;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HTTPReader,
    testing::Values(
        Row{"nothing", "", {}}, Row{"headNotYetEnded", "POST / HTTP/1.1\r\nContent-Length: 5\r\n", {}},
        Row{"bareLineFeedsNeverEndTheHead", "POST / HTTP/1.1\nContent-Length: 2\n\n{}", {}},
        Row{"carriageReturnsAlone", "GET / HTTP/1.1\r\r\r\r", {}},
        Row{"noBody", "GET / HTTP/1.1\r\n\r\n", {State::complete, "GET"}},
        Row{"onlyBlankLines", "\r\n\r\n", {State::complete}},
        Row{"garbageWithAnEnd", "\x16\x03\x01\r\n\r\n", {State::complete, "\x16\x03\x01"}},
        Row{"body", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", posted("hello")},
        Row{"incompleteBody",
            "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhell",
            {State::readingBody, "POST"}},
        Row{"bodyNotBegun", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\n", {State::readingBody, "POST"}},
        Row{"bytesBeyondTheBody", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello, world",
            posted("hello")},
        Row{"secondRequest",
            "POST / HTTP/1.1\r\nContent-Length: 1\r\n\r\nxPOST / HTTP/1.1\r\nHost: evil.example\r\n\r\n",
            posted("x")},
        Row{"bodyThatLooksLikeAHead", "POST / HTTP/1.1\r\nContent-Length: 6\r\n\r\n\r\n\r\n\r\n",
            posted("\r\n\r\n\r\n")},
        Row{"chunksAreNoBody", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
            posted("")}),
    rowName);

const std::string withForeignHost = "POST / HTTP/1.1\r\nHost: evil.example\r\n";

INSTANTIATE_TEST_SUITE_P(
    Refusals, HTTPReader,
    testing::Values(
        Row{"bodyOf4MiBAndOne", "POST / HTTP/1.1\r\nContent-Length: 4194305\r\n\r\n", refused(413)},
        Row{"bodyOf4MiB", "POST / HTTP/1.1\r\nContent-Length: 4194304\r\n\r\n", {State::readingBody, "POST"}},
        Row{"lengthBeyond64Bits", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\nGET /",
            refused(413)},
        Row{"lengthOfAnyMethod", "GET / HTTP/1.1\r\nContent-Length: 4194305\r\n\r\n", refused(413)},
        Row{"twoLengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxy",
            refused(400)},
        Row{"foreignHost", withForeignHost + "\r\n", refused(403)},
        Row{"foreignHostBeforeItsBody", withForeignHost + "Content-Length: 5\r\n\r\n", refused(403)},
        Row{"foreignHostWithAHugeBody", withForeignHost + "Content-Length: 4194305\r\n\r\n", refused(403)},
        Row{"foreignHostWithTwoLengths", withForeignHost + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n",
            refused(403)},
        Row{"foreignOriginOfAPreflight", "OPTIONS / HTTP/1.1\r\nOrigin: https://evil.example\r\n\r\n",
            refused(403)}),
    rowName);

INSTANTIATE_TEST_SUITE_P(
    HeadSize, HTTPReader,
    testing::Values(Row{"limitWithAnEnd", headOfSize(16384), posted("")},
                    Row{"limitWithoutAnEnd", headOfSize(17000).substr(0, 16384), {}},
                    Row{"endWithTheByteBeyondTheLimit", headOfSize(16385), posted("")},
                    Row{"beyondTheLimitWithoutAnEnd", headOfSize(17000).substr(0, 16385), refused(431)},
                    Row{"endTooLate", headOfSize(16386), refused(431)},
                    Row{"endMuchTooLate", headOfSize(40000), refused(431)},
                    Row{"bareLineFeeds", "GET / HTTP/1.1\n" + std::string(20000, '\n'), refused(431)},
                    Row{"bytesOfOneKind", std::string(100'000, '\r'), refused(431)}),
    rowName);

TEST(HTTPReaderAlone, keepsItsOutcomeWhateverComesAfter) {
  HTTPRequestReader complete;
  complete.push("POST / HTTP/1.1\r\nContent-Length: 1\r\n\r\nx");
  EXPECT_EQ(complete.push("y\r\n\r\nGET / HTTP/1.1\r\n\r\n"), State::complete);
  EXPECT_EQ(outcomeOf(complete), posted("x"));

  HTTPRequestReader late;
  late.push(std::string(16385, 'x'));
  EXPECT_EQ(late.push("\r\n\r\n"), State::refused);
  EXPECT_EQ(outcomeOf(late), refused(431));
}

TEST(HTTPReaderAlone, largestBodyArrivesWhole) {
  const std::string body(HTTPRequestReader::maximumBodySize, 'b');
  EXPECT_EQ(read("POST / HTTP/1.1\r\nContent-Length: 4194304\r\n\r\n" + body, 65536), posted(body));
}

/// The body lies in the memory that the head had, and is there for as long as its call runs.
TEST(HTTPReaderAlone, tokenDoesNotStayBesideTheBody) {
  const std::optional<Secret> token(Secret("token-of-32-characters-and-more"));
  HTTPRequestReader reader(token);
  reader.push(
      "POST / HTTP/1.1\r\nAuthorization: Bearer token-of-32-characters-and-more\r\n"
      "Content-Length: 5\r\n\r\n");
  ASSERT_EQ(reader.push("hello"), HTTPRequestReader::State::complete);
  const std::string body = reader.takeBody();
  ASSERT_EQ(body, "hello");
  ASSERT_GT(body.capacity(), 60U) << "the memory of the head";
  EXPECT_EQ(std::string_view(body.data(), body.capacity()).find("32-characters"), std::string_view::npos);
}

/// Texts put together from the words that matter, cut anywhere: no crash, and the same as in one piece.
TEST(HTTPReaderAlone, randomRequestsEndAlikeHoweverTheyAreCut) {
  const std::string_view words[] = {"POST ",
                                    "GET ",
                                    "/",
                                    " HTTP/1.1",
                                    "\r\n",
                                    "\r\n\r\n",
                                    "\r",
                                    "\n",
                                    "Content-Length:",
                                    "host:",
                                    "Origin: ",
                                    "localhost",
                                    "evil",
                                    "http://",
                                    " ",
                                    ":",
                                    "5",
                                    "4194305",
                                    "99999999999999999999",
                                    "-1",
                                    "hello",
                                    "127.0.0.1",
                                    "[::1]",
                                    "\xff"};
  std::minstd_rand random(20240304);
  for (int round = 0; round < 20'000; ++round) {
    std::string bytes = "POST / HTTP/1.1\r\n";
    for (auto count = random() % 20; count > 0; --count) {
      bytes += words[random() % std::size(words)];
    }
    const Outcome whole = read(bytes);
    ASSERT_EQ(read(bytes, 1), whole) << bytes;
    ASSERT_EQ(read(bytes, 1 + random() % 10), whole) << bytes;
  }
}

}  // namespace
}  // namespace tarnwell
