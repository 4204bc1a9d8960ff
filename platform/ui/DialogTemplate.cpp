/*
 * Turns a dialog's JSON description into a DialogTemplate. LoadDialogTemplate reads the resource
 * and hands its bytes to ParseDialogTemplate, which checks for a JSON object and lets ParseDialog
 * build the result from the smaller parsers. A value they refuse is thrown as a TemplateFault and
 * caught in ParseDialogTemplate, so the caller gets a warning in the log and nullopt, not a
 * half-filled template.
 */
#include "platform/ui/DialogTemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <map>

namespace ui {

namespace {

// A template that does not have the expected form; its text says where.
struct TemplateFault {
    QString what;
};

std::uint32_t ParseStyle(const QJsonValue& value)
{
    bool ok = false;
    // The style must be a JSON string: a JSON number gives an empty text here and is refused.
    // "50010000" becomes 0x50010000, which has WS_VISIBLE and WS_TABSTOP set.
    const auto style = value.toString().toUInt(&ok, 16);
    if (!ok)
        throw TemplateFault{QStringLiteral("style \"%1\" is not a hexadecimal number").arg(value.toString())};
    return style;
}

QRect ParseRect(const QJsonValue& value)
{
    const QJsonArray numbers = value.toArray();
    // A missing rect reads as an empty array, so it is refused here too.
    if (numbers.size() != 4)
        throw TemplateFault{QStringLiteral("rect needs four numbers")};
    // The last two numbers are width and height, not the right and bottom edges.
    return {numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt()};
}

ControlKind ParseKind(const QString& kind)
{
    static const std::map<QString, ControlKind> kinds{{QStringLiteral("static"), ControlKind::Static},
                                                      {QStringLiteral("edit"), ControlKind::Edit},
                                                      {QStringLiteral("button"), ControlKind::Button},
                                                      {QStringLiteral("tab"), ControlKind::Tab},
                                                      {QStringLiteral("bitmap"), ControlKind::Bitmap}};
    const auto found = kinds.find(kind);
    if (found == kinds.end())
        throw TemplateFault{QStringLiteral("unknown control kind \"%1\"").arg(kind)};
    return found->second;
}

ControlTemplate ParseControl(const QJsonObject& control)
{
    // The values follow the member order of ControlTemplate, so the two must change together.
    // Kind, rect and style are required; a missing id becomes -1 and a missing bitmap 0.
    return {ParseKind(control[QLatin1String("kind")].toString()),
            control[QLatin1String("id")].toInt(-1),
            control[QLatin1String("text")].toString(),
            control[QLatin1String("bitmap")].toInt(0),
            ParseRect(control[QLatin1String("rect")]),
            ParseStyle(control[QLatin1String("style")])};
}

FontTemplate ParseFont(const QJsonObject& font)
{
    // A missing font arrives as an empty object and yields 8 points and weight 0, which DialogFont
    // maps to the normal weight.
    return {font[QLatin1String("face")].toString(), font[QLatin1String("points")].toInt(8),
            font[QLatin1String("weight")].toInt(0), font[QLatin1String("italic")].toBool(false)};
}

DialogTemplate ParseDialog(const QJsonObject& dialog)
{
    const QJsonArray size = dialog[QLatin1String("size")].toArray();
    if (size.size() != 2)
        throw TemplateFault{QStringLiteral("size needs two numbers")};
    DialogTemplate result{dialog[QLatin1String("id")].toInt(),
                          size[0].toInt(),
                          size[1].toInt(),
                          ParseStyle(dialog[QLatin1String("style")]),
                          dialog[QLatin1String("caption")].toString(),
                          ParseFont(dialog[QLatin1String("font")].toObject()),
                          {}};
    // One faulty control gives up the whole dialog, while a missing list just leaves it without
    // controls.
    for (const QJsonValue& control : dialog[QLatin1String("controls")].toArray())
        result.controls.push_back(ParseControl(control.toObject()));
    return result;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Broken text leaves a null document, so this test covers syntax errors as well as valid JSON
    // with an array on top.
    if (!document.isObject()) {
        qWarning("dialog template: not a JSON object (%s)", qPrintable(error.errorString()));
        return std::nullopt;
    }
    try {
        return ParseDialog(document.object());
    } catch (const TemplateFault& fault) {
        qWarning("dialog template: %s", qPrintable(fault.what));
        return std::nullopt;
    }
}

std::optional<DialogTemplate> LoadDialogTemplate(unsigned int id)
{
    QFile file(QStringLiteral(":/dialogs/%1.json").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("dialog template %u: %s", id, qPrintable(file.errorString()));
        return std::nullopt;
    }
    return ParseDialogTemplate(file.readAll());
}

}  // namespace ui
