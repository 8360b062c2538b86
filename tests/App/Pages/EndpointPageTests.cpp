#include "App/Pages/EndpointPage.h"

#include <gmock/gmock.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

#include "App/Pages/AccountTexts.h"
#include "App/Pages/EndpointTexts.h"
#include "App/Widgets/Theme.h"
#include "App/support/EndpointModelFixture.h"
#include "App/support/PageFixture.h"
#include "MCP/HTTP/MCPHTTPServer.h"

namespace tarnwell::test {
namespace {

using State = EndpointModel::State;

QString clipboard() { return QGuiApplication::clipboard()->text(); }

/// Everything on the screen, the fields too.
QString everything(const QWidget& page) {
  QStringList texts{shown(page)};
  for (const auto* const field : page.findChildren<QPlainTextEdit*>()) {
    texts.append(field->toPlainText() + field->accessibleName() + field->accessibleDescription());
  }
  for (const auto* const button : page.findChildren<QPushButton*>()) {
    texts.append(button->text() + button->accessibleName());
  }
  return texts.join(QLatin1Char('\n'));
}

class EndpointPageTest : public PageTest, public EndpointModelFixture {
 protected:
  EndpointPageTest() { QGuiApplication::clipboard()->setText("before"); }

  void begin() {
    EndpointModelFixture::open();
    page.emplace(*model, questions);
    PageTest::open(*page);
  }
  /// With a token in the keyring.
  void beginAgain() {
    items.put({"app.tarnwell.Tarnwell.endpoint", "local-endpoint", std::nullopt}, storedText);
    begin();
    ASSERT_TRUE(eventually([this] { return model->token().has_value(); }));
  }
  void pressAt(const QString& name) {
    ASSERT_TRUE(tabTo(name));
    press(Qt::Key_Space);
  }
  bool isTokenSeen() const { return everything(*page).contains(storedText); }
  bool sees(const QString& text) const { return everything(*page).contains(text); }

  static constexpr const char* storedText = "stored-token_of-this-test";
  AnsweredQuestions questions;
  std::optional<EndpointPage> page;
};

class EndpointPageIn : public EndpointPageTest, public testing::WithParamInterface<AppLanguage> {
 protected:
  EndpointPageIn() { language_.choose(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Table, EndpointPageIn, testing::ValuesIn(AppLanguages::allCases), languageName);

TEST_F(EndpointPageTest, tabVisitsEverythingFromTheTopDown) {
  beginAgain();
  EXPECT_EQ(tabStops(*page),
            QStringList({"&Start", "Address of the endpoint", "Copy: Address of the endpoint", "Port",
                         "Token", "Copy: Token", "Show the token", "Renew the token",
                         "Settings for the client", "Copy: Settings for the client"}));
}

TEST_F(EndpointPageTest, withoutATokenNothingOfOneIsOffered) {
  begin();
  EXPECT_EQ(tabStops(*page),
            QStringList({"&Start", "Address of the endpoint", "Copy: Address of the endpoint", "Port"}));
  EXPECT_TRUE(sees("Yours is made when you start it for the first time"));
}

TEST_P(EndpointPageIn, keysStartAndStopIt) {
  begin();
  EXPECT_TRUE(sees(EndpointTexts::state(State::stopped)));
  pressAt(GetParam() == AppLanguage::english ? "&Start" : "開始(&S)");
  EXPECT_EQ(model->state(), State::starting);
  ASSERT_TRUE(become(State::running));
  EXPECT_TRUE(sees(EndpointTexts::state(State::running)));
  EXPECT_TRUE(sees(EndpointTexts::sentence(State::running)));
  EXPECT_EQ(statusWith(token()), 200);
  press(Qt::Key_Space);  // the focus is where it was
  ASSERT_TRUE(become(State::stopped));
  EXPECT_TRUE(sees(EndpointTexts::state(State::stopped)));
}

TEST_P(EndpointPageIn, tokenIsNotSeenUntilAskedForAndHiddenWhenThePageGoes) {
  beginAgain();
  EXPECT_FALSE(isTokenSeen());
  ASSERT_TRUE(start());
  EXPECT_FALSE(isTokenSeen());
  pressAt(GetParam() == AppLanguage::english ? "Show the token" : "トークンを表示する");
  EXPECT_TRUE(isTokenSeen());
  press(Qt::Key_Space);
  EXPECT_FALSE(isTokenSeen());
  press(Qt::Key_Space);
  EXPECT_TRUE(isTokenSeen());
  page->hide();
  page->show();
  EXPECT_FALSE(isTokenSeen());
}

TEST_F(EndpointPageTest, copyGivesTheExactTexts) {
  beginAgain();
  const auto isMarkedSecret = [] {
    return QGuiApplication::clipboard()->mimeData()->hasFormat("x-kde-passwordManagerHint");
  };
  pressAt("Copy: Address of the endpoint");
  EXPECT_EQ(clipboard(), model->address());
  EXPECT_FALSE(isMarkedSecret());
  pressAt("Copy: Token");
  EXPECT_EQ(clipboard(), storedText);
  EXPECT_TRUE(isMarkedSecret());
  pressAt("Copy: Settings for the client");
  EXPECT_EQ(clipboard(), QStringLiteral(R"({
  "mcpServers": {
    "tarnwell": {
      "type": "http",
      "url": "http://127.0.0.1:%1/mcp",
      "headers": {
        "Authorization": "Bearer stored-token_of-this-test"
      }
    }
  }
}
)")
                             .arg(model->port()));
  EXPECT_TRUE(isMarkedSecret());
  EXPECT_FALSE(isTokenSeen());
}

TEST_F(EndpointPageTest, renewalAsksFirst) {
  beginAgain();
  ASSERT_TRUE(start());
  pressAt("Renew the token");
  ASSERT_EQ(questions.asked.size(), 1U);
  EXPECT_TRUE(questions.asked.back().isDangerous);
  EXPECT_EQ(questions.asked.back().text, EndpointTexts::renewal().text);
  questions.answer(false);
  EXPECT_EQ(token(), storedText);
  press(Qt::Key_Space);
  questions.answer(true);
  ASSERT_TRUE(eventually([this] { return !model->isRenewing(); }));
  EXPECT_NE(token(), storedText);
  EXPECT_EQ(statusWith(storedText), 401);
  EXPECT_TRUE(sees("The new token is in effect now."));
  pressAt("Copy: Token");
  EXPECT_EQ(clipboard().toStdString(), token());
}

TEST_F(EndpointPageTest, portIsTypedAndKept) {
  begin();
  const int other = freePort();
  ASSERT_TRUE(tabTo("Port"));
  press(Qt::Key_A, Qt::ControlModifier);
  type(QString::number(other));
  press(Qt::Key_Return);
  ASSERT_TRUE(eventually([this] { return !settings->isSaving(); }));
  EXPECT_EQ(store.load().httpPort, other);
  EXPECT_TRUE(sees(QStringLiteral("http://127.0.0.1:%1/mcp").arg(other)));
  ASSERT_TRUE(start());
  EXPECT_EQ(statusWith(token()), 200);
  EXPECT_FALSE(tabStops(*page).contains("Port")) << "not while it runs";
}

/// The key leaves the focus in the field, and so would a screen reader.
TEST_F(EndpointPageTest, portThatIsStillTypedCountsForTheStart) {
  begin();
  const int other = freePort();
  ASSERT_TRUE(tabTo("Port"));
  press(Qt::Key_A, Qt::ControlModifier);
  type(QString::number(other));
  press(Qt::Key_S, Qt::AltModifier);
  ASSERT_TRUE(become(State::running));
  EXPECT_EQ(model->port(), other);
  EXPECT_TRUE(sees(QStringLiteral("http://127.0.0.1:%1/mcp").arg(other)));
  ASSERT_TRUE(eventually([this] { return !settings->isSaving(); }));
  EXPECT_EQ(store.load().httpPort, other);
}

TEST_P(EndpointPageIn, takenPortIsNamedAndTheFreeOneIsAKeyAway) {
  begin();
  MCPServer dispatcher(MCPTools::shared());
  MCPHTTPServer other(dispatcher, model->port());
  other.start();
  model->start();
  ASSERT_TRUE(become(State::failed));
  EXPECT_TRUE(sees(EndpointTexts::news(model->news(), model->port())));
  EXPECT_TRUE(sees(QString::number(model->port())));
  const std::optional<int> offered = model->news().freePort;
  ASSERT_TRUE(tabTo(EndpointPage::tr("Port")));
  type("1");  // is not chosen yet, and does not count
  press(Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(become(State::running));
  EXPECT_EQ(model->port(), offered);
  EXPECT_FALSE(sees(EndpointTexts::action({.freePort = model->port()})));
  EXPECT_EQ(statusWith(token()), 200);
}

TEST_P(EndpointPageIn, lockedKeyringIsNamedAndUnlockedByAKey) {
  *keyring = KeyringState::locked;
  items.answers = {SecretStatus::interactionNotAllowed, SecretStatus::interactionNotAllowed};
  begin();
  ASSERT_TRUE(eventually([this] { return model->keyring().has_value() && items.callCount() == 1; }));
  EXPECT_TRUE(sees(AccountTexts::keyring(KeyringState::locked)));
  model->start();
  ASSERT_TRUE(become(State::failed));
  EXPECT_TRUE(sees(AccountTexts::news({.kind = AccountNews::Kind::keyringLocked})));
  *keyring = KeyringState::ready;
  pressAt(AccountTexts::keyringAction(KeyringState::locked));
  ASSERT_TRUE(eventually([this] { return model->keyring() == KeyringState::ready; }));
  EXPECT_FALSE(sees(AccountTexts::keyring(KeyringState::locked)));
  ASSERT_TRUE(start());
}

TEST_F(EndpointPageTest, pageSaysWhoCouldUseItWithoutAToken) {
  beginAgain();
  EXPECT_TRUE(sees("every program and every user of this computer"));
  EXPECT_TRUE(sees("better connected on the page Assistants"));
}

TEST_P(EndpointPageIn, nothingIsCutOff) {
  beginAgain();
  const auto expectRoom = [this] {
    for (const QSize size : {QSize(580, 560), QSize(620, 600), QSize(1200, 900)}) {
      page->resize(size);
      QCoreApplication::sendPostedEvents();
      EXPECT_EQ(cutOff(*page), QStringList()) << size.width();
    }
  };
  expectRoom();
  MCPServer dispatcher(MCPTools::shared());
  MCPHTTPServer other(dispatcher, model->port());
  other.start();
  *keyring = KeyringState::locked;
  model->start();
  ASSERT_TRUE(become(State::failed));
  model->refresh();
  ASSERT_TRUE(eventually([this] { return model->keyring() == KeyringState::locked; }));
  expectRoom();
  other.stop();
  ASSERT_TRUE(start());
  pressAt(GetParam() == AppLanguage::english ? "Show the token" : "トークンを表示する");
  expectRoom();
}

TEST_P(EndpointPageIn, everyStateAndNewsHasItsWords) {
  for (const State state :
       {State::stopped, State::starting, State::running, State::stopping, State::failed}) {
    EXPECT_FALSE(EndpointTexts::state(state).isEmpty());
    EXPECT_FALSE(EndpointTexts::sentence(state).isEmpty());
  }
  using Kind = EndpointNews::Kind;
  QStringList texts;
  for (const Kind kind : {Kind::portTaken, Kind::portNeedsRights, Kind::notStarted, Kind::tokenRenewed,
                          Kind::tokenNotRenewed, Kind::settingsNotSaved}) {
    const QString text = EndpointTexts::news({.kind = kind}, 8765);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(texts.contains(text));
    EXPECT_FALSE(text.contains('%'));
    texts.append(text);
  }
  EXPECT_TRUE(EndpointTexts::news({.kind = Kind::portTaken, .freePort = 9000}, 8765).contains("9000"));
  EXPECT_TRUE(EndpointTexts::news({.kind = Kind::portTaken, .hadToken = true}, 8765)
                  .startsWith(EndpointTexts::news({.kind = Kind::portTaken}, 8765)));
  EXPECT_NE(EndpointTexts::news({.kind = Kind::portTaken, .hadToken = true}, 8765),
            EndpointTexts::news({.kind = Kind::portTaken}, 8765));
  EXPECT_TRUE(EndpointTexts::news({}, 8765).isEmpty());
  EXPECT_TRUE(EndpointTexts::action({}).isEmpty());
}

TEST_F(EndpointPageTest, languageChangesWhileItIsOpen) {
  beginAgain();
  ASSERT_TRUE(start());
  language_.choose(AppLanguage::japanese);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->title(), EndpointPage::name());
  EXPECT_NE(page->title(), "Local endpoint");
  EXPECT_TRUE(sees(EndpointTexts::sentence(State::running)));
}

}  // namespace
}  // namespace tarnwell::test
