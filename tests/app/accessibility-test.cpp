// What a screen reader finds in the main window, through Qt's accessibility (AT-SPI reads the same
// interfaces): a dialog named Sorvane, the banner named by its words, every box named, and no
// English word but the program's name.
#include <QAccessible>
#include <QLabel>
#include <QRegularExpression>

#include "pages/PageIds.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/CaseName.h"

namespace {

using AccessibilityTest = MainWindowFixture;

QAccessibleInterface* Accessible(QWidget* widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

QString NameOf(QWidget* widget)
{
    const QAccessibleInterface* accessible = Accessible(widget);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(no accessible interface)");
}

// Every interface below `node`, itself included, hidden ones too: a reader may reach them all.
void Walk(QAccessibleInterface* node, QList<QAccessibleInterface*>& into)
{
    into << node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i))
            Walk(child, into);
    }
}

TEST_F(AccessibilityTest, TheWindowIsADialogNamedSorvane)
{
    const QAccessibleInterface* window = Accessible(m_dlg.GetSafeHwnd());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Sorvane"));
}

TEST_F(AccessibilityTest, TheBannerIsNamedByItsWords)
{
    QLabel* banner = nullptr;
    for (QLabel* label : m_dlg.GetSafeHwnd()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!label->pixmap().isNull())
            banner = label;
    }
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(Accessible(banner)->role(), QAccessible::Graphic);
    EXPECT_EQ(NameOf(banner), QStringLiteral("音乐专辑下载助手 Sorvane · 专辑链接一键提取"));
}

// Each page's edit box, with the name a reader gives it; each page is a pane named by its tab.
struct BoxCase {
    const char* name;
    int tab;
    int edit;
    const char16_t* boxName;
    const char16_t* pageName;
};

class BoxNameTest : public MainWindowFixture, public testing::WithParamInterface<BoxCase> {};

TEST_P(BoxNameTest, NamesTheBoxAndItsPage)
{
    const BoxCase& c = GetParam();
    CDialog* page = m_dlg.m_pages[c.tab];
    EXPECT_EQ(NameOf(page->GetDlgItem(c.edit)), QString::fromUtf16(c.boxName));
    EXPECT_EQ(Accessible(page->GetDlgItem(c.edit))->role(), QAccessible::EditableText);
    EXPECT_EQ(NameOf(page->GetSafeHwnd()), QString::fromUtf16(c.pageName));
    EXPECT_EQ(Accessible(page->GetSafeHwnd())->role(), QAccessible::Pane);
}

INSTANTIATE_TEST_SUITE_P(Pages, BoxNameTest,
                         testing::Values(BoxCase{"Welcome", 0, IDC_WELCOME_EDIT, u"欢迎", u"欢迎"},
                                         BoxCase{"Intro", 1, IDC_INTRO_EDIT, u"介绍", u"介绍"},
                                         BoxCase{"Download", 2, IDC_DOWNLOAD_EDIT, u"请在下框中输入类似的下载链接：",
                                                 u"下载"},
                                         BoxCase{"About", 3, IDC_ABOUT_EDIT, u"关于", u"关于"},
                                         BoxCase{"History", 4, IDC_HISTORY_EDIT, u"历史", u"历史"}),
                         CaseName());

TEST_F(AccessibilityTest, TheDownloadPagesButtonsAreNamedByTheirTexts)
{
    const std::pair<int, const char16_t*> buttons[] = {
        {IDC_GET_ADDRESS, u"获取地址"}, {IDC_COPY_TO_CLIPBOARD, u"复制到剪切板"}, {IDC_CLEAR, u"清空"}};
    for (const auto& [id, text] : buttons) {
        QWidget* button = m_dlg.m_pageDownload.GetDlgItem(id);
        EXPECT_EQ(Accessible(button)->role(), QAccessible::Button);
        EXPECT_EQ(NameOf(button), QString::fromUtf16(text));
    }
}

// The tabs' scroll buttons (hidden while the tabs fit) and the edit boxes' scroll bars included.
TEST_F(AccessibilityTest, NoEnglishReachesTheTree)
{
    QList<QAccessibleInterface*> nodes;
    Walk(Accessible(m_dlg.GetSafeHwnd()), nodes);
    ASSERT_GT(nodes.size(), 20);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    int tabs = 0;
    for (const QAccessibleInterface* node : nodes) {
        tabs += node->role() == QAccessible::PageTab ? 1 : 0;
        for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Help}) {
            const QString words = node->text(kind);
            EXPECT_FALSE(QString(words).remove(QStringLiteral("Sorvane")).contains(latin))
                << "role " << node->role() << ": " << words.toStdString();
        }
    }
    EXPECT_EQ(tabs, 5);
}

}  // namespace
