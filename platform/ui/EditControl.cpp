#include "platform/ui/EditControl.h"

#include "platform/ui/DialogTemplate.h"

#include <QKeyEvent>
#include <QTextDocument>

namespace ui {

namespace {

Qt::ScrollBarPolicy ScrollBarFor(std::uint32_t style, std::uint32_t scrollBit)
{
    return (style & scrollBit) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
}

}  // namespace

EditControl::EditControl(std::uint32_t style, QWidget* parent)
    : QPlainTextEdit(parent), m_wantsReturn((style & ES_WANTRETURN) != 0)
{
    const bool readOnly = (style & ES_READONLY) != 0;
    setReadOnly(readOnly);
    // A read-only box still lets the text be selected and copied, with the mouse or the keys.
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(ScrollBarFor(style, WS_VSCROLL));
    setHorizontalScrollBarPolicy(ScrollBarFor(style, WS_HSCROLL));
    setFrameShape((style & WS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    // Tab moves between a dialog's controls rather than typing a tab character.
    setTabChangesFocus(true);
    setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // A read-only box shows the dialog's background, as a disabled page of text does.
    if (readOnly) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        setPalette(palette);
    }
}

std::u16string EditControl::Text() const
{
    // The raw text keeps every character as typed; blocks are separated by U+2029.
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text.toStdU16String();
}

void EditControl::SetText(const std::u16string& text)
{
    QString plain = QString::fromStdU16String(text);
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

void EditControl::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_wantsReturn) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace ui
