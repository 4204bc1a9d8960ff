#include "platform/ui/DialogBuilder.h"

#include "platform/ui/DialogUnits.h"
#include "platform/ui/DialogWindow.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/MessageDispatch.h"
#include "platform/ui/TabStripWidget.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {

const char* const kControlIdProperty = "sorvaneControlId";

// A focused button is pressed by Enter as well as by Space, as in any dialog. Qt presses it on
// Enter only when it is an auto-default button of a QDialog; that property would also change how
// some styles draw it, and no button here is a default one.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Everything a control needs besides its own template: where it goes and whom it tells.
struct BuildContext {
    QWidget* dialog;
    CWnd& owner;
    DialogBaseUnits units;
};

QWidget* MakeStatic(const ControlTemplate& control, const BuildContext& context)
{
    auto* label = new QLabel(control.text, context.dialog);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QImage ReadResource(const QString& path, const char* format)
{
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Bitmap resources are BMP files, which Qt reads itself. Named so, with no guessing, Qt does not
// first load every image format plugin to ask whether it reads the file. A screen of more than one
// pixel to a point gets the picture drawn twice as fine, ":/bitmaps/ID@2x.png" as Qt names such
// files, where there is one, rather than the BMP's pixels stretched.
QPixmap BitmapResource(int id, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1) {
        const QImage finer = ReadResource(QStringLiteral(":/bitmaps/%1@2x.png").arg(id), "png");
        if (!finer.isNull()) {
            QPixmap pixmap = QPixmap::fromImage(finer);
            pixmap.setDevicePixelRatio(2);
            return pixmap;
        }
    }
    return QPixmap::fromImage(ReadResource(QStringLiteral(":/bitmaps/%1.bmp").arg(id), "bmp"));
}

QWidget* MakeBitmap(const ControlTemplate& control, const BuildContext& context)
{
    auto* label = new QLabel(context.dialog);
    label->setPixmap(BitmapResource(control.bitmap, context.dialog->devicePixelRatioF()));
    // A picture's words, for a screen reader: the template gives them as the control's text.
    label->setAccessibleName(control.text);
    return label;
}

QWidget* MakeEdit(const ControlTemplate& control, const BuildContext& context)
{
    auto* edit = new EditControl(control.style, context.dialog);
    edit->SetText(control.text.toStdU16String());
    return edit;
}

QWidget* MakeButton(const ControlTemplate& control, const BuildContext& context)
{
    auto* button = new PushButton(control.text, context.dialog);
    button->setFocusPolicy((control.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    CWnd* owner = &context.owner;
    const int id = control.id;
    QObject::connect(button, &QPushButton::clicked, button,
                     [owner, id] { Dispatch(*owner, WM_COMMAND, BN_CLICKED, id); });
    return button;
}

QWidget* MakeTab(const ControlTemplate& control, const BuildContext& context)
{
    auto* tab = new TabStripWidget(context.dialog);
    CWnd* owner = &context.owner;
    const int id = control.id;
    QObject::connect(tab->Bar(), &QTabBar::currentChanged, tab, [owner, id, tab] {
        NMHDR header{tab, static_cast<UINT_PTR>(id), TCN_SELCHANGE};
        LRESULT result = 0;
        Dispatch(*owner, WM_NOTIFY, TCN_SELCHANGE, id, &header, &result);
    });
    return tab;
}

QWidget* MakeControl(const ControlTemplate& control, const BuildContext& context)
{
    switch (control.kind) {
    case ControlKind::Static:
        return MakeStatic(control, context);
    case ControlKind::Bitmap:
        return MakeBitmap(control, context);
    case ControlKind::Edit:
        return MakeEdit(control, context);
    case ControlKind::Button:
        return MakeButton(control, context);
    case ControlKind::Tab:
        return MakeTab(control, context);
    }
    return nullptr;
}

void PlaceControl(QWidget* widget, const ControlTemplate& control, const BuildContext& context)
{
    widget->setProperty(kControlIdProperty, control.id);
    const QRect pixels = MapDialogRect(control.rect, context.units);
    // A bitmap keeps its own size, whatever the template says.
    const QSize size = control.kind == ControlKind::Bitmap ? widget->sizeHint() : pixels.size();
    widget->setGeometry(QRect(pixels.topLeft(), size));
    widget->setVisible((control.style & WS_VISIBLE) != 0);
}

Qt::WindowFlags TopLevelFlags(std::uint32_t style)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((style & WS_CAPTION) == WS_CAPTION)
        flags |= Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    return flags;
}

// A top-level dialog has a modal frame: no minimise or maximise box, and a size of its own.
void SizeTopLevel(QWidget* window, const DialogTemplate& dialog, QSize size)
{
    window->setWindowFlags(TopLevelFlags(dialog.style));
    window->setWindowTitle(dialog.caption);
    window->setFixedSize(size);
}

}  // namespace

QWidget* BuildDialog(const DialogTemplate& dialog, CWnd& owner, QWidget* parent)
{
    auto* window = new DialogWindow(owner, parent);
    window->setFont(DialogFont(dialog.font));
    const BuildContext context{window, owner, MeasureBaseUnits(window->font())};
    const QSize size = MapDialogRect(QRect(0, 0, dialog.width, dialog.height), context.units).size();
    if (parent == nullptr)
        SizeTopLevel(window, dialog, size);
    else
        window->resize(size);
    QLabel* label = nullptr;
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = MakeControl(control, context);
        PlaceControl(widget, control, context);
        // As on Windows, a static text names the control after it in tab order for a screen
        // reader ("请在下框中输入类似的下载链接：" names the Download page's edit box).
        if (label)
            label->setBuddy(widget);
        label = control.kind == ControlKind::Static ? static_cast<QLabel*>(widget) : nullptr;
    }
    window->setVisible(false);
    return window;
}

QWidget* FindControl(const QWidget* dialog, int id)
{
    for (QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(kControlIdProperty) == id)
            return child;
    }
    return nullptr;
}

}  // namespace ui
