/*
 * Checks the small text record that tells which link and which version of a file a partial
 * download belongs to. A record is written and read back, unwritable fields and damaged texts are
 * refused with nullopt, and the validator is picked from a response's head. The tests share one
 * sample record and its exact text, from which several damaged texts are cut.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "download/ResumeRecord.h"
#include "tests/support/CaseName.h"

namespace {

using download::ResumeRecord;

const ResumeRecord kRecord{"http://file1.top100.cn/a.mp3", "\"3336-8f1c\""};
// Has to stay above kCorrupt, which is built from it: objects in one file are initialized in the
// order they are defined.
const std::string kWritten = "sorvane-resume 1\nlink http://file1.top100.cn/a.mp3\nvalidator \"3336-8f1c\"\n";

TEST(ResumeRecordTest, ReadsBackWhatItWrites)
{
    EXPECT_EQ(download::FormatResumeRecord(kRecord), kWritten);
    EXPECT_EQ(download::ParseResumeRecord(kWritten), kRecord);
    const ResumeRecord dated{"http://file1/a.mp3", "Wed, 17 Aug 2011 08:00:00 GMT"};
    EXPECT_EQ(download::ParseResumeRecord(*download::FormatResumeRecord(dated)), dated);
}

TEST(ResumeRecordTest, WritesNothingItCouldNotReadBack)
{
    EXPECT_EQ(download::FormatResumeRecord({"http://file1/a.mp3", ""}), std::nullopt);
    EXPECT_EQ(download::FormatResumeRecord({"", "\"e\""}), std::nullopt);
    EXPECT_EQ(download::FormatResumeRecord({"http://file1/a\n.mp3", "\"e\""}), std::nullopt);
    // The explicit length keeps the zero byte inside the validator; a plain literal would end
    // there and test something else.
    EXPECT_EQ(download::FormatResumeRecord({"http://file1/a.mp3", std::string("\"e\0\"", 4)}), std::nullopt);
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

// A record is taken whole or not at all. Even the loss of the final line break alone is refused,
// since a value without it may have been cut short.
const CorruptCase kCorrupt[] = {
    {"Empty", ""},
    {"CutInTheMiddle", kWritten.substr(0, 40)},
    {"WithoutTheLastLineBreak", kWritten.substr(0, kWritten.size() - 1)},
    {"AnotherVersion", "sorvane-resume 2\nlink http://file1/a.mp3\nvalidator \"e\"\n"},
    {"FieldsSwapped", "sorvane-resume 1\nvalidator \"e\"\nlink http://file1/a.mp3\n"},
    {"EmptyValidator", "sorvane-resume 1\nlink http://file1/a.mp3\nvalidator \n"},
    {"ValidatorWithoutBlank", "sorvane-resume 1\nlink http://file1/a.mp3\nvalidator\n"},
    {"LineMore", kWritten + "extra 1\n"},
    {"CarriageReturn", "sorvane-resume 1\nlink http://file1/a.mp3\r\nvalidator \"e\"\n"},
    {"Garbage", std::string("\xff\xfe\0\x01", 4)},
};

class CorruptRecord : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptRecord, IsNotTrusted)
{
    EXPECT_EQ(download::ParseResumeRecord(GetParam().bytes), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Download, CorruptRecord, testing::ValuesIn(kCorrupt), CaseName());

TEST(ResumeRecordTest, ValidatorIsTheETagElseTheDate)
{
    net::StreamHead head;
    head.lastModified = "Wed, 17 Aug 2011 08:00:00 GMT";
    EXPECT_EQ(download::ValidatorOf(head), "Wed, 17 Aug 2011 08:00:00 GMT");
    // The date is still set, so this shows that the ETag wins over it and not merely that it is
    // read.
    head.etag = "\"e\"";
    EXPECT_EQ(download::ValidatorOf(head), "\"e\"");
    // With neither header the validator is empty, which FormatResumeRecord refuses to write.
    EXPECT_EQ(download::ValidatorOf(net::StreamHead{}), "");
}

}  // namespace
