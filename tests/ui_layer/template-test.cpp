/*
 * Checks how dialog templates are read, both those looked up by number and those parsed from a
 * JSON text. Sound ones are compared field by field. A missing or faulty one must give an empty
 * optional, not a partly filled template.
 */
#include <gtest/gtest.h>

#include "platform/ui/DialogTemplate.h"
#include "tests/support/CaseName.h"

namespace uitest {

using ui::ControlKind;

TEST(DialogTemplate, LoadsEveryFieldOfAnEmbeddedTemplate)
{
    const auto page = ui::LoadDialogTemplate(900);
    // Stops the test here on failure, because the lines below dereference the optional.
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->id, 900);
    EXPECT_EQ(page->width, 284);
    EXPECT_EQ(page->height, 183);
    EXPECT_EQ(page->style, 0x40080048u);
    EXPECT_EQ(page->font.face, QStringLiteral("MS Shell Dlg"));
    EXPECT_EQ(page->font.points, 8);
    EXPECT_EQ(page->font.weight, 400);
    EXPECT_FALSE(page->font.italic);
    // Asserted because controls 1 and 2 are indexed below.
    ASSERT_EQ(page->controls.size(), 4u);
    const ui::ControlTemplate& edit = page->controls[1];
    EXPECT_EQ(edit.kind, ControlKind::Edit);
    EXPECT_EQ(edit.id, 1006);
    // QRect takes left, top, width and height: the box covers columns 7 to 276 of the page's 284.
    EXPECT_EQ(edit.rect, QRect(7, 22, 270, 98));
    EXPECT_EQ(edit.style, 0x50A10044u);
    EXPECT_EQ(page->controls[2].text, QStringLiteral("获取地址"));
}

TEST(DialogTemplate, ReadsTheCaptionAndTheBitmapNumber)
{
    const auto host = ui::LoadDialogTemplate(901);
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(host->caption, QStringLiteral("Host"));
    EXPECT_EQ(host->controls[0].kind, ControlKind::Tab);
    EXPECT_EQ(host->controls[1].kind, ControlKind::Bitmap);
    EXPECT_EQ(host->controls[1].bitmap, 9);
}

TEST(DialogTemplate, AMissingTemplateIsNone)
{
    EXPECT_FALSE(ui::LoadDialogTemplate(4242).has_value());
}

TEST(DialogTemplate, AnUnknownControlKindMakesNoTemplate)
{
    EXPECT_FALSE(ui::LoadDialogTemplate(902).has_value());
}

struct FaultCase {
    const char* name;
    const char* json;
};

class DialogTemplateFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DialogTemplateFault, IsRejected)
{
    EXPECT_FALSE(ui::ParseDialogTemplate(GetParam().json).has_value());
}

// A size needs two numbers, a rect four, and a style must be a hexadecimal string. The last two
// cases show that one bad control refuses the whole template, even when the fields around it are
// sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogTemplateFault,
    testing::Values(
        FaultCase{"NotJson", "{\"id\":1,"}, FaultCase{"NotAnObject", "[1,2]"},
        FaultCase{"SizeWithOneNumber", R"({"id":1,"size":[10],"style":"0x0","controls":[]})"},
        FaultCase{"StyleNotHexadecimal", R"({"id":1,"size":[10,10],"style":"visible","controls":[]})"},
        FaultCase{"ControlWithoutStyle",
                  R"({"id":1,"size":[10,10],"style":"0x0","controls":[{"kind":"edit","rect":[0,0,1,1]}]})"},
        FaultCase{
            "RectWithThreeNumbers",
            R"({"id":1,"size":[10,10],"style":"0x0","controls":[{"kind":"edit","rect":[0,0,1],"style":"0x0"}]})"}),
    CaseName());

}  // namespace uitest
