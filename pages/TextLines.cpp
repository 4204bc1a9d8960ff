#include "pages/TextLines.h"

void AppendLine(std::u16string& text, std::initializer_list<std::u16string_view> pieces)
{
    for (const std::u16string_view piece : pieces)
        text += piece;
    text += u"\r\n";
}
