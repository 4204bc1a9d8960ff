#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ui {

// Window styles that the layer reads from templates. A dialog is a child when it is given a
// parent; every edit box is multi-line and follows its caret; push buttons are never the default
// (Enter ends no dialog here).
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CAPTION = 0x00C00000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;
inline constexpr std::uint32_t WS_VSCROLL = 0x00200000;
inline constexpr std::uint32_t WS_HSCROLL = 0x00100000;
inline constexpr std::uint32_t WS_SYSMENU = 0x00080000;
// Read from control styles only: on a top-level dialog the same bit would be a maximise box, and
// the dialogs here have modal frames.
inline constexpr std::uint32_t WS_TABSTOP = 0x00010000;
inline constexpr std::uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr std::uint32_t ES_READONLY = 0x0800;
inline constexpr std::uint32_t ES_WANTRETURN = 0x1000;

enum class ControlKind { Static, Edit, Button, Tab, Bitmap };

struct ControlTemplate {
    ControlKind kind;
    int id;
    QString text;
    int bitmap;
    QRect rect;  // dialog units
    std::uint32_t style;
};

struct FontTemplate {
    QString face;
    int points;
    int weight;
    bool italic;
};

// A dialog as its template describes it: size and control rectangles in dialog units. The
// extended style and the font's character set are not read: a top-level Qt window has its own
// taskbar button, and Qt's text is Unicode.
struct DialogTemplate {
    int id;
    int width;
    int height;
    std::uint32_t style;
    QString caption;
    FontTemplate font;
    std::vector<ControlTemplate> controls;
};

// Reads a template in the project's JSON form; nullopt (with a warning naming the fault) when the
// text is not one.
std::optional<DialogTemplate> ParseDialogTemplate(const QByteArray& json);
// Reads ":/dialogs/ID.json"; nullopt when it is missing or not a template.
std::optional<DialogTemplate> LoadDialogTemplate(unsigned int id);

}  // namespace ui
