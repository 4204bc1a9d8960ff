#pragma once

#include <QPlainTextEdit>

#include <cstdint>
#include <string>

namespace ui {

// An edit control. Its text is exchanged with "\r\n" line breaks, as the program writes them.
// Without ES_WANTRETURN it leaves Enter to its dialog, which ignores it.
class EditControl : public QPlainTextEdit {
    Q_OBJECT

public:
    EditControl(std::uint32_t style, QWidget* parent);

    std::u16string Text() const;
    void SetText(const std::u16string& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_wantsReturn;
};

}  // namespace ui
