#include <gmock/gmock.h>

#include "Assistants/Assistants.h"
#include "Assistants/FakeMachine.h"
#include "JSONEditor/JSONEditor.h"
#include "support/RowName.h"

namespace tarnwell::test {
namespace {

using Goal = ConnectionPlan::Goal;
using Kind = AssistantError::Kind;

/// Has no more than one entry, refuses to remove none and to add a second one, and adds nothing while the
/// file "full" is in the home directory. While "idle" is there, it says yes and does nothing.
constexpr const char* claude = R"SH(
echo "$*" >> "$HOME/calls"
[ ! -e "$HOME/idle" ] || exit 0
file="$HOME/.claude.json"
case "$2" in
remove) grep -q tarnwell "$file" || exit 1; echo '{"mcpServers":{}}' > "$file";;
*) [ ! -e "$HOME/full" ] || exit 1; grep -q tarnwell "$file" && exit 1;;
esac
case "$2" in
add-json) echo "{\"mcpServers\":{\"tarnwell\":$6}}" > "$file";;
add) echo "{\"mcpServers\":{\"tarnwell\":{\"type\":\"stdio\",\"command\":\"$7\",\"args\":[\"serve\"]}}}" > "$file";;
esac
exit 0)SH";

class CommandsWithCare : public testing::Test {
 protected:
  CommandsWithCare() {
    fake.variables["PATH"] = "/usr/bin:/bin";
    FakeMachine::putProgram(fake.home() / ".local/bin/claude", claude);
  }

  void put(const std::string& entry) const {
    fake.put(".claude.json",
             entry.empty() ? "{\"mcpServers\":{}}" : R"({"mcpServers":{"tarnwell":)" + entry + "}}");
  }
  std::string entry() const {
    const auto value = jsonMember(fileContents(fake.home() / ".claude.json"), {"mcpServers", "tarnwell"});
    return value ? value->serialized() : "";
  }
  std::string calls() const { return fileContents(fake.home() / "calls"); }
  ConnectionPlan planned(Goal goal = Goal::connect) const {
    return plan(fake.machine, AssistantID::claudeCode, goal);
  }
  ConnectionDone reach(Goal goal = Goal::connect) const { return carryOut(fake.machine, planned(goal)); }
  std::optional<Kind> failureOf(const std::function<void()>& work) const {
    try {
      work();
    } catch (const AssistantError& error) {
      return error.kind();
    }
    return std::nullopt;
  }
  std::optional<Kind> undoFailure(const ConnectionDone& done) const {
    return failureOf([&] { undo(fake.machine, done); });
  }

  FakeMachine fake;
};

constexpr const char* old = R"({"args":["serve"],"command":"/old/tarnwell","timeout":5})";

TEST_F(CommandsWithCare, canBeTriedAgainAfterItFailedHalfway) {
  put(old);
  const ConnectionDone done = reach();
  fake.put("full", "");
  EXPECT_EQ(undoFailure(done), Kind::failed);
  EXPECT_EQ(entry(), "") << "removed, and the old one not added";
  std::filesystem::remove(fake.home() / "full");
  EXPECT_EQ(undoFailure(done), std::nullopt);
  EXPECT_EQ(entry(), old);
}

struct LostRow {
  const char* name;
  bool isRunning;
  /// The entry after the failure.
  const char* after;
};

class EntriesThatCannotBeAdded : public CommandsWithCare, public testing::WithParamInterface<LostRow> {};

/// The old entry is removed, and no command puts one in its place.
TEST_P(EntriesThatCannotBeAdded, comeBackInTheFileOrAreToldWithTheirCopy) {
  put(old);
  const std::string before = fileContents(fake.home() / ".claude.json");
  fake.put("full", "");
  if (GetParam().isRunning) {
    fake.running = {{5, 1, "claude", "/x/2.1.0"}};
  }
  try {
    reach();
    FAIL() << "it was added";
  } catch (const AssistantError& error) {
    EXPECT_EQ(error.kind(), Kind::failed);
    EXPECT_EQ(fileContents(error.backup().value()), before);
  }
  EXPECT_EQ(entry(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(all, EntriesThatCannotBeAdded,
                         testing::Values(LostRow{"closed", false, old}, LostRow{"running", true, ""}),
                         rowName);

TEST_F(CommandsWithCare, failedUndoTellsTheCopy) {
  put(old);
  const std::string before = fileContents(fake.home() / ".claude.json");
  const ConnectionDone done = reach();
  fake.put("full", "");
  try {
    undo(fake.machine, done);
    FAIL() << "it was added";
  } catch (const AssistantError& error) {
    EXPECT_EQ(fileContents(error.backup().value()), before);
  }
}

TEST_F(CommandsWithCare, withoutEffectIsTold) {
  put("");
  const ConnectionDone done = reach();
  fake.put("idle", "");
  EXPECT_EQ(undoFailure(done), Kind::withoutEffect);
}

struct EditRow {
  const char* name;
  const char* before;
  Goal goal;
  /// The entry that the user made of it since.
  const char* since;
  std::optional<Kind> failure;
  const char* after;
};

class EditsBeforeUndo : public CommandsWithCare, public testing::WithParamInterface<EditRow> {};

TEST_P(EditsBeforeUndo, areNotDestroyed) {
  put(GetParam().before);
  const ConnectionDone done = reach(GetParam().goal);
  put(GetParam().since);
  EXPECT_EQ(undoFailure(done), GetParam().failure);
  EXPECT_EQ(entry(), GetParam().after);
}

constexpr const char* own = R"({"args":["x"],"command":"/my/own","env":{"A":"b"}})";

INSTANTIATE_TEST_SUITE_P(
    all, EditsBeforeUndo,
    testing::Values(EditRow{"replaced", "", Goal::connect, own, Kind::changed, own},
                    EditRow{"replacedTwice", old, Goal::connect, own, Kind::changed, own},
                    EditRow{"addedAgain", old, Goal::disconnect, own, Kind::changed, own},
                    EditRow{"removed", "", Goal::connect, "", std::nullopt, ""},
                    EditRow{"removedTheNewOne", old, Goal::connect, "", std::nullopt, old},
                    EditRow{"broughtBack", old, Goal::connect, old, std::nullopt, old},
                    EditRow{"broughtBackWithDefaults", R"({"command":"/x","timeout":5})", Goal::connect,
                            R"({"args":[],"command":"/x","env":{},"timeout":5,"type":"stdio"})", std::nullopt,
                            R"({"args":[],"command":"/x","env":{},"timeout":5,"type":"stdio"})"}),
    rowName);

struct PlanRow {
  const char* name;
  const char* before;
  Goal goal;
  /// The entry that the user made of it while the plan was shown.
  const char* since;
};

class PlansOutOfDate : public CommandsWithCare, public testing::WithParamInterface<PlanRow> {};

TEST_P(PlansOutOfDate, areNotCarriedOut) {
  put(GetParam().before);
  const ConnectionPlan shown = planned(GetParam().goal);
  put(GetParam().since);
  EXPECT_EQ(failureOf([&] { carryOut(fake.machine, shown); }), Kind::changed);
  EXPECT_EQ(entry(), GetParam().since);
  EXPECT_FALSE(std::filesystem::exists(fake.home() / "calls"));
}

INSTANTIATE_TEST_SUITE_P(
    all, PlansOutOfDate,
    testing::Values(PlanRow{"changed", old, Goal::connect,
                            R"({"args":["serve"],"command":"/old/tarnwell","timeout":6})"},
                    PlanRow{"removed", old, Goal::connect, ""}, PlanRow{"added", "", Goal::connect, own},
                    PlanRow{"replacedBeforeItsRemoval", old, Goal::disconnect, own},
                    PlanRow{"otherProgram", R"({"args":["x"],"command":"/one"})", Goal::connect,
                            R"({"args":["x"],"command":"/two"})"},
                    PlanRow{"removedBeforeItsRemoval", old, Goal::disconnect, ""}),
    rowName);

/// The command would be the same for either entry.
TEST_F(CommandsWithCare, entryThatIsNewSinceThePlanIsNotReplaced) {
  FakeMachine::putProgram(fake.home() / ".local/bin/codex", "echo >> \"$HOME/calls\"");
  fake.put(".codex/config.toml", "a = 1\n");
  const ConnectionPlan shown = plan(fake.machine, AssistantID::codex, Goal::connect);
  fake.put(".codex/config.toml", "a = 1\n[mcp_servers.tarnwell]\ncommand = '/own'\n");
  EXPECT_EQ(failureOf([&] { carryOut(fake.machine, shown); }), Kind::changed);
  EXPECT_FALSE(std::filesystem::exists(fake.home() / "calls"));
}

TEST_F(CommandsWithCare, copyThatIsKeptAfterAFailureIsTold) {
  FakeMachine::putProgram(fake.home() / ".local/bin/codex",
                          "echo 'b = 2' >> \"$HOME/.codex/config.toml\"; echo no; exit 1");
  fake.put(".codex/config.toml", "a = 1\n");
  const ConnectionPlan shown = plan(fake.machine, AssistantID::codex, Goal::connect);
  try {
    carryOut(fake.machine, shown);
    FAIL() << "the command failed";
  } catch (const AssistantError& error) {
    EXPECT_EQ(error.kind(), Kind::failed);
    EXPECT_EQ(error.details(), "no");
    EXPECT_EQ(fileContents(error.backup().value()), "a = 1\n");
  }
}

/// Its own command cannot put in what this entry has, but can remove it.
TEST_F(CommandsWithCare, connectedEntryHasTheWayOfItsRemoval) {
  FakeMachine::putProgram(fake.home() / ".local/bin/codex", "exit 0");
  const std::string helper = fake.machine.helper.string();
  fake.put(".codex/config.toml",
           "[mcp_servers.tarnwell]\ncommand = '" + helper + "'\nargs = ['serve']\nenv = { A = 'b' }\n");
  put(R"({"args":["serve"],"command":")" + helper + R"(","env":{"A":"b"}})");
  fake.running = {{5, 1, "claude", "/x/2.1.0"}};
  for (const AssistantID id : {AssistantID::codex, AssistantID::claudeCode}) {
    const AssistantState state = fake.state(id);
    EXPECT_EQ(state.connection, AssistantState::Connection::here);
    EXPECT_EQ(state.way, plan(fake.machine, id, Goal::disconnect).way);
    EXPECT_EQ(state.way, ConnectingWay::ownCommand);
  }
}

class SecretsOfEntries : public CommandsWithCare, public testing::WithParamInterface<const char*> {};

TEST_P(SecretsOfEntries, areNoWordsOfACommand) {
  put(GetParam());
  ConnectionPlan connecting = planned();
  EXPECT_EQ(connecting.way, ConnectingWay::file);
  undo(fake.machine, carryOut(fake.machine, connecting));
  EXPECT_EQ(entry(), GetParam());

  const std::string before = fileContents(fake.home() / ".claude.json");
  const ConnectionDone done = reach(Goal::disconnect);
  EXPECT_EQ(entry(), "");
  EXPECT_EQ(fileContents(done.written.value().backup.value()), before);
  fake.running = {{5, 1, "claude", "/x/2.1.0"}};
  EXPECT_EQ(undoFailure(done), Kind::running);
  fake.running.clear();
  EXPECT_EQ(undoFailure(done), std::nullopt);
  EXPECT_EQ(entry(), GetParam());
  EXPECT_EQ(calls(), "mcp remove --scope user tarnwell\n");
}

INSTANTIATE_TEST_SUITE_P(
    all, SecretsOfEntries,
    testing::Values(R"({"args":["serve"],"command":"/old/tarnwell","env":{"TOKEN":"secret"}})",
                    R"({"headers":{"Authorization":"secret"},"type":"http","url":"http://127.0.0.1:1/"})",
                    R"({"type":"http","url":"http://127.0.0.1:1/?key=secret"})",
                    R"({"type":"http","url":"http://me:secret@127.0.0.1:1/"})"));

}  // namespace
}  // namespace tarnwell::test
