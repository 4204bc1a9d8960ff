// The Download page on the real main window, its job answered by a scripted transport.
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>

#include "extract/ServiceAddresses.h"
#include "pages/PageIds.h"
#include "platform/net/Transport.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/ErrorBoxWatcher.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ScriptedTransport.h"

namespace {

// The detour through QString turns UTF-16 into UTF-8, the form in which the transport's requests
// are written and compared.
std::string Utf8(std::u16string_view text)
{
    return QString::fromStdU16String(std::u16string(text)).toStdString();
}

// The saved song page with {name} and {file} filled in.
std::string SongPage(const std::string& name, const std::string& file)
{
    // The name goes in unescaped, so a test can pass either raw UTF-8 or HTML character references
    // and check that both end up as the same kind of title.
    std::string page = LoadFixture("app/pages/song.html");
    ReplaceAll(page, "{name}", name);
    ReplaceAll(page, "{file}", file);
    return page;
}

// This is the address the box holds at start, so the tests that use it press the button without
// typing anything.
const std::string kAlbum = Utf8(kServiceBaseUrl) + "/music/album?id=B65d782a644a84a7e";
// Both song addresses share this prefix and the album address does not, which lets
// WatchSongRequests tell the two kinds of request apart. It must stay above kSong1 and kSong2,
// which are built from it when the constants are initialised in order.
const std::string kSongBase = Utf8(kServiceBaseUrl) + "/music/top100/musicdownload?id=";
const std::string kSong1 = kSongBase + "S00000000000000a1";
const std::string kSong2 = kSongBase + "S00000000000000a2";

const std::u16string kWait = u"地址提取中，请稍候。";
// Each song takes two lines, number with title and then the file address, and each line ends in
// \r\n, the last one too. The title 夜曲 is what the references &#22812;&#26354; in the scripted
// page decode to.
const std::u16string kReport = u"获取全部链接，共有音乐2首，点击复制到剪切板可批量下载：\r\n"
                               u"1. 夜曲\r\nhttp://file3.example.net/a1.mp3\r\n"
                               u"2. 晴天\r\nhttp://file3.example.net/a2.mp3\r\n";
// Expected when the album page never opens and also when it arrives empty. A page that has content
// but no song gives NotAnAlbum() instead.
const std::u16string kNotAnAddress = u"抱歉，恐怕你输入的不是一个正常的网址，请检查。\r\n"
                                     u"如果默认的下载地址也不能获得链接，请检查你的网络连接。";

std::u16string NotAnAlbum()
{
    return u"抱歉，恐怕你输入的不是Google音乐专辑下载地址，请检查。\r\n如果默认的下载地址也不能获得链接，请联系" +
           std::u16string(kContactAddress) + u"索取新版程序。";
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    // Callers pass the edit box's viewport, because a scroll area's content is painted there and
    // not on the box itself. Qt drops the filter when the counter is destroyed, so it can live on
    // a test's stack.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    int m_nPaints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_nPaints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false passes the event on; returning true would swallow it and the widget
        // would no longer paint.
        return false;
    }
};

// Records what an edit box holds each time it is painted: what the user saw on the screen.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QPlainTextEdit& edit) : m_edit(edit) { edit.viewport()->installEventFilter(this); }

    std::vector<std::u16string> m_texts;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter runs before the widget handles the event, so the text read here is the one
        // about to be painted.
        if (event->type() == QEvent::Paint)
            m_texts.push_back(ShownText(m_edit));
        return false;
    }

private:
    // Held by reference, so the edit box has to outlive the recorder.
    QPlainTextEdit& m_edit;
};

bool Contains(const std::vector<std::u16string>& texts, const std::u16string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class DownloadPageTest : public MainWindowFixture {
protected:
    // The base class sets up the window first, since the tab click and the search for the edit box
    // need it. A failed assertion here makes GoogleTest skip the test body, so the tests use
    // m_edit without checking it again.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ClickTab(m_dlg.m_tab, 2);
        m_edit = EditOf(Page(), IDC_DOWNLOAD_EDIT);
        ASSERT_NE(m_edit, nullptr);
    }

    CPageDownload& Page() { return m_dlg.m_pageDownload; }

    // What the edit box holds, line breaks as the program writes them.
    std::u16string Box() const { return ShownText(*m_edit); }

    // The click is delivered synchronously and the job runs inside it, so when Press returns the
    // box already holds the final text. The assertion leaves only this helper: the calling test
    // goes on after a missing button.
    void Press(int button)
    {
        auto* widget = qobject_cast<QAbstractButton*>(Page().GetDlgItem(button));
        ASSERT_NE(widget, nullptr) << button;
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    // Replaces the box's content as a user does: select all, delete, then enter the text through
    // the input method, which is how Chinese text arrives.
    void Type(const QString& text)
    {
        m_edit->setFocus();
        QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_edit, Qt::Key_Delete);
        // The commit string arrives as one piece, not key by key. An empty string adds nothing
        // after the deletion, which is how the Empty copy case gets an empty box.
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(m_edit, &input);
    }

    // Records what the box shows whenever a song page is requested.
    void WatchSongRequests()
    {
        // The callback reads the box while the job is still in the middle of a fetch, a state that
        // is gone once Press returns.
        m_transport.OnRequest([this](const std::string& url) {
            if (url.starts_with(kSongBase))
                m_boxAtSongRequests.push_back(Box());
        });
    }

    // Declared before m_scope, which refers to it: members are destroyed in reverse order, so the
    // scope ends while the transport still exists.
    ScriptedTransport m_transport;
    net::ScopedTransport m_scope{m_transport};
    QPlainTextEdit* m_edit = nullptr;
    // One entry for each song request, in the order of the requests; filled only after
    // WatchSongRequests has been called.
    std::vector<std::u16string> m_boxAtSongRequests;
};

TEST_F(DownloadPageTest, ShowsTheDefaultAlbumAddressAtStart)
{
    EXPECT_EQ(Box(), QString::fromStdString(kAlbum).toStdU16String());
    EXPECT_FALSE(m_edit->isReadOnly());
}

TEST_F(DownloadPageTest, ShowsTheWaitMessageDuringTheSongFetchesAndThenTheReport)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page(LoadFixture("app/pages/album.html"))});
    // One title is written as character references and the other as plain UTF-8; the report must
    // show both as ordinary text.
    m_transport.Script(kSong1, {ScriptedAnswer::Page(SongPage("&#22812;&#26354;", "a1.mp3"))});
    m_transport.Script(kSong2, {ScriptedAnswer::Page(SongPage("晴天", "a2.mp3"))});
    WatchSongRequests();
    Press(IDC_GET_ADDRESS);
    // Two songs mean two requests, and the wait message must stand in the box at both of them.
    EXPECT_EQ(m_boxAtSongRequests, std::vector<std::u16string>(2, kWait));
    EXPECT_EQ(Box(), kReport);
    // The page's own string must agree with the box, not just the widget.
    EXPECT_EQ(Page().m_strText, kReport);
    EXPECT_EQ(m_transport.Requests(), (std::vector<std::string>{kAlbum, kSong1, kSong2}));
}

// No event is processed during the job: only the forced repaint can put the wait message on the
// screen before the first song request.
TEST_F(DownloadPageTest, RepaintsTheWaitMessageBeforeTheFirstSongRequest)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page(LoadFixture("app/pages/album.html"))});
    m_transport.Script(kSong1, {ScriptedAnswer::Page(SongPage("&#22812;&#26354;", "a1.mp3"))});
    m_transport.Script(kSong2, {ScriptedAnswer::Page(SongPage("晴天", "a2.mp3"))});
    PaintCounter paints(m_edit->viewport());
    std::vector<int> paintsAtRequests;
    // The callback holds references to locals of this test, so requests may come only while the
    // test body runs.
    m_transport.OnRequest([&](const std::string&) { paintsAtRequests.push_back(paints.m_nPaints); });
    Press(IDC_GET_ADDRESS);
    // Album, first song, second song: three requests. The assertion also guards the indexing
    // below.
    ASSERT_EQ(paintsAtRequests.size(), 3u);
    // Index 0 is the paint count at the album request and index 1 the count at the first song
    // request, so at least one paint must fall between them.
    EXPECT_GT(paintsAtRequests[1], paintsAtRequests[0]);
}

TEST_F(DownloadPageTest, TakesTheTypedAddressUnchanged)
{
    // The trailing space is deliberate: trimming the typed address would change the request and
    // fail the comparison.
    const std::string typed = "http://127.0.0.1:9/music/album?id=typed ";
    m_transport.Script(typed, {ScriptedAnswer::Page(LoadFixture("app/pages/not-an-album.html"))});
    Type(QString::fromStdString(typed));
    Press(IDC_GET_ADDRESS);
    // The scripted page holds no song, so the album request is the only one.
    EXPECT_EQ(m_transport.Requests(), std::vector<std::string>{typed});
}

// An album address that never opens: 26 attempts, the address stays until the message replaces it.
TEST_F(DownloadPageTest, SaysTheAddressIsUnusableWhenTheAlbumPageNeverOpens)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Refused()});
    std::vector<std::u16string> boxAtRequests;
    m_transport.OnRequest([&](const std::string&) { boxAtRequests.push_back(Box()); });
    // Records what was painted, since a message shown for a moment is already replaced when Press
    // returns.
    const PaintedTexts painted(*m_edit);
    Press(IDC_GET_ADDRESS);
    EXPECT_EQ(Box(), kNotAnAddress);
    EXPECT_EQ(m_transport.RequestsFor(kAlbum), 26);
    // The count of 26 checked above keeps this loop from passing merely because nothing was
    // recorded.
    for (const std::u16string& shown : boxAtRequests)
        EXPECT_EQ(shown, QString::fromStdString(kAlbum).toStdU16String());
    // The wait message appears only after the album page has been fetched, and here it never is.
    EXPECT_FALSE(Contains(painted.m_texts, kWait));
}

// A page that was fetched puts the wait message on the screen, for a moment, whatever follows.
TEST_F(DownloadPageTest, SaysTheAddressIsUnusableWhenTheAlbumPageIsEmpty)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page("")});
    const PaintedTexts painted(*m_edit);
    Press(IDC_GET_ADDRESS);
    EXPECT_TRUE(Contains(painted.m_texts, kWait));
    // An empty page ends in the same message as an address that cannot be reached, although it was
    // fetched.
    EXPECT_EQ(Box(), kNotAnAddress);
}

TEST_F(DownloadPageTest, SaysItIsNoAlbumWhenThePageHoldsNoSong)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page(LoadFixture("app/pages/not-an-album.html"))});
    const PaintedTexts painted(*m_edit);
    Press(IDC_GET_ADDRESS);
    EXPECT_TRUE(Contains(painted.m_texts, kWait));
    // Content without a song leads to the message about the album address, not to the one about
    // the network.
    EXPECT_EQ(Box(), NotAnAlbum());
}

// A report in the box is taken as the address on the next press.
TEST_F(DownloadPageTest, TakesAReportInTheBoxAsTheNextAddress)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page(LoadFixture("app/pages/album.html"))});
    m_transport.Script(kSong1, {ScriptedAnswer::Page(SongPage("&#22812;&#26354;", "a1.mp3"))});
    m_transport.Script(kSong2, {ScriptedAnswer::Page(SongPage("晴天", "a2.mp3"))});
    Press(IDC_GET_ADDRESS);
    // Makes sure the second press really starts from a report; otherwise the final message could
    // have another cause.
    ASSERT_EQ(Box(), kReport);
    Press(IDC_GET_ADDRESS);
    EXPECT_EQ(Box(), kNotAnAddress);
    // The whole report, line breaks included, is requested as one address. Nothing is scripted for
    // it, and it is tried as often as the refused album address.
    EXPECT_EQ(m_transport.RequestsFor(QString::fromStdU16String(kReport).toStdString()), 26);
}

struct EscapeCase {
    const char* name;
    bool albumFails;  // else the first song page fails
    // Whether the wait message had already replaced the address when the error came: false if the
    // album page breaks off, true if a song page does.
    bool waitShown;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from the fixture.
class DownloadErrorTest : public DownloadPageTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(DownloadErrorTest, ShowsTheErrorBoxAndLeavesTheBoxAsItWas)
{
    // The answer breaks off after the first piece of the page, and the text given here is the one
    // the error box must show.
    const auto cut = ScriptedAnswer::CutAfter({"<html><body>"}, "The connection with the server was reset");
    const auto album = ScriptedAnswer::Page(LoadFixture("app/pages/album.html"));
    m_transport.Script(kAlbum, {GetParam().albumFails ? cut : album});
    m_transport.Script(kSong1, {cut});
    // Has to exist before Press, because the error box comes up inside the click.
    ErrorBoxWatcher watcher;
    Press(IDC_GET_ADDRESS);
    EXPECT_TRUE(watcher.m_seen);
    EXPECT_EQ(watcher.m_text, QStringLiteral("The connection with the server was reset"));
    EXPECT_EQ(watcher.m_icon, QMessageBox::Critical);
    // No report or message is written after the error, so the box keeps whatever it held at that
    // moment.
    const std::u16string expected = GetParam().waitShown ? kWait : QString::fromStdString(kAlbum).toStdU16String();
    EXPECT_EQ(Box(), expected);
    EXPECT_EQ(m_transport.RequestsFor(kSong2), 0) << "the job ends at the error";
    EXPECT_TRUE(m_dlg.IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Errors, DownloadErrorTest,
                         testing::Values(EscapeCase{"WhileTheAlbumPageIsRead", true, false},
                                         EscapeCase{"WhileASongPageIsRead", false, true}),
                         CaseName());

// In each case the expected text equals the typed one: copying must neither trim nor add anything.
struct CopyCase {
    const char* name;
    QString typed;
    QString expected;
};

class DownloadCopyTest : public DownloadPageTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(DownloadCopyTest, PlacesExactlyTheBoxsTextAsOneText)
{
    // A known earlier text proves that the button replaced it. This matters most for the Empty
    // case, where the clipboard must end up empty and not keep the old text.
    QGuiApplication::clipboard()->setText(QStringLiteral("something before"));
    Type(GetParam().typed);
    Press(IDC_COPY_TO_CLIPBOARD);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Plain text is the only format allowed; a rich text copy beside it would fail here.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GetParam().expected);
    // The press also carries the typed text from the box into the page's string.
    EXPECT_EQ(Page().m_strText, GetParam().expected.toStdU16String());
}

INSTANTIATE_TEST_SUITE_P(Texts, DownloadCopyTest,
                         testing::Values(CopyCase{"Typed", QStringLiteral("http://file3.example.net/x.mp3"),
                                                  QStringLiteral("http://file3.example.net/x.mp3")},
                                         CopyCase{"Chinese", QStringLiteral("1. 夜曲 "), QStringLiteral("1. 夜曲 ")},
                                         CopyCase{"Empty", QString(), QString()}),
                         CaseName());

TEST_F(DownloadPageTest, CopiesTheReportWithItsLineBreaksAndTheUsersEdits)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page(LoadFixture("app/pages/album.html"))});
    m_transport.Script(kSong1, {ScriptedAnswer::Page(SongPage("&#22812;&#26354;", "a1.mp3"))});
    m_transport.Script(kSong2, {ScriptedAnswer::Page(SongPage("晴天", "a2.mp3"))});
    Press(IDC_GET_ADDRESS);
    // The report ends in a line break, so the keys land on a new last line and the expected text
    // is the report followed directly by the word.
    m_edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_edit, QStringLiteral("edited"));
    Press(IDC_COPY_TO_CLIPBOARD);
    // The clipboard must carry \r\n as in kReport, whatever line separator the edit box uses
    // internally.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), kReport + u"edited");
}

// A keyboard user tabs from the edit box to a button and presses Enter, keypad Enter or Space.
struct ButtonKeyCase {
    const char* name;
    Qt::Key key;
    // Keypad Enter is sent with the keypad modifier, as a real keypad does.
    Qt::KeyboardModifiers modifiers;
};

class DownloadButtonKeyTest : public DownloadPageTest, public testing::WithParamInterface<ButtonKeyCase> {
protected:
    // `tabs` presses of Tab from the edit box reach the button.
    void PressByKeyboard(int button, int tabs)
    {
        QWidget* widget = Page().GetDlgItem(button);
        ASSERT_NE(widget, nullptr) << button;
        // Without an active window QApplication::focusWidget() is null and the Tab keys would have
        // no target.
        m_dlg.GetSafeHwnd()->activateWindow();
        m_edit->setFocus(Qt::OtherFocusReason);
        // The focus moves with each Tab, so the target is looked up anew for every key.
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Pins the tab order: one Tab to the address button, two to copy, three to clear. It also
        // fails if the edit box keeps the Tab for itself.
        ASSERT_EQ(QApplication::focusWidget(), widget);
        QTest::keyClick(widget, GetParam().key, GetParam().modifiers);
    }
};

TEST_P(DownloadButtonKeyTest, GetAddressRunsTheJob)
{
    m_transport.Script(kAlbum, {ScriptedAnswer::Page(LoadFixture("app/pages/not-an-album.html"))});
    PressByKeyboard(IDC_GET_ADDRESS, 1);
    // Exactly one request shows that one key press ran the job once.
    EXPECT_EQ(m_transport.Requests(), std::vector<std::string>{kAlbum});
    EXPECT_EQ(Box(), NotAnAlbum());
    EXPECT_TRUE(Page().IsWindowVisible());
}

TEST_P(DownloadButtonKeyTest, CopyPlacesTheBoxsText)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("something before"));
    Type(QStringLiteral("typed"));
    PressByKeyboard(IDC_COPY_TO_CLIPBOARD, 2);
    // The text would differ if a Tab had been typed into the box on the way to the button.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("typed"));
    EXPECT_TRUE(Page().IsWindowVisible());
}

TEST_P(DownloadButtonKeyTest, ClearEmptiesTheBox)
{
    // The box starts with the default album address, so there is something to clear.
    PressByKeyboard(IDC_CLEAR, 3);
    EXPECT_EQ(Box(), u"");
    EXPECT_TRUE(Page().IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, DownloadButtonKeyTest,
                         testing::Values(ButtonKeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
                                         ButtonKeyCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
                                         ButtonKeyCase{"Space", Qt::Key_Space, Qt::NoModifier}),
                         CaseName());

TEST_F(DownloadPageTest, ClearEmptiesTheBoxEvenWhenTypedInto)
{
    // This text is in the box but not yet in the page's string; clearing must leave both empty.
    Type(QStringLiteral("typed since the last exchange"));
    Press(IDC_CLEAR);
    EXPECT_EQ(Box(), u"");
    EXPECT_EQ(Page().m_strText, u"");
}

}  // namespace
