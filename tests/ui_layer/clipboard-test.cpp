/*
 * Checks that setting the clipboard text replaces what was there and offers the new text in one
 * format only.
 */
#include <gtest/gtest.h>

#include "platform/ui/Clipboard.h"
#include "tests/support/CaseName.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace uitest {

struct ClipboardCase {
    const char* name;
    std::u16string text;
};

class ClipboardText : public testing::TestWithParam<ClipboardCase> {};

TEST_P(ClipboardText, IsPlacedAsTheOneText)
{
    // Without earlier content, a call that did nothing could pass for the empty text.
    QGuiApplication::clipboard()->setText(QStringLiteral("what was there before"));
    ASSERT_TRUE(SetClipboardText(GetParam().text));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Holds for the empty text too: it must be placed as a text, not leave the clipboard cleared.
    EXPECT_TRUE(data->hasText());
    // Compares the whole list, so an additional format fails as well.
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(data->text().toStdU16String(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipboardText,
                         testing::Values(ClipboardCase{"Report", u"01 歌\r\nhttp://127.0.0.1/a.mp3\r\n"},
                                         ClipboardCase{"Empty", u""}, ClipboardCase{"SurrogatePair", u"\U0001F3B5"}),
                         CaseName());

}  // namespace uitest
