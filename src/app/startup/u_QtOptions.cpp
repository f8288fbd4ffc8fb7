#include "u_QtOptions.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace {

enum class TValue {
    None,   // -reverse
    Next,   // -platform offscreen
    Joined, // -qmljsdebugger=port
    Either, // -style fusion or -style=fusion
};

struct TQtOption {
    const char *Name;
    TValue Value;
};

// QGuiApplication's options, those of its X11 platform, then QApplication's.
const TQtOption QtOptions[] = {
    {"platform", TValue::Next},        {"platformpluginpath", TValue::Next},
    {"platformtheme", TValue::Next},   {"plugin", TValue::Next},
    {"qmljsdebugger", TValue::Joined}, {"qwindowgeometry", TValue::Next},
    {"qwindowicon", TValue::Next},     {"qwindowtitle", TValue::Next},
    {"reverse", TValue::None},         {"session", TValue::Next},
    {"display", TValue::Next},         {"geometry", TValue::Next},
    {"style", TValue::Either},         {"stylesheet", TValue::Either},
    {"widgetcount", TValue::None},
};

// The option's name without its dashes and any "=value"; empty for what is
// no option.
QString NameOf(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
        return {};
    const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    return argument.mid(dashes, equals < 0 ? -1 : equals - dashes);
}

// Whether Qt reads the option in this form; a form it would not read is
// left to the parser, which names it.
bool Accepts(const TQtOption &option, bool joined)
{
    switch (option.Value) {
    case TValue::None:
    case TValue::Next:
        return !joined;
    case TValue::Joined:
        return joined;
    case TValue::Either:
        break;
    }
    return true;
}

const TQtOption *QtOptionOf(const QString &argument, bool joined)
{
    const QString name = NameOf(argument);
    const auto *found = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                     [&](const TQtOption &option) { return name == QLatin1String(option.Name); });
    return found != std::end(QtOptions) && Accepts(*found, joined) ? found : nullptr;
}

} // namespace

TQtOptionSplit SplitQtOptions(const QStringList &arguments)
{
    TQtOptionSplit split;
    if (arguments.isEmpty())
        return split;
    split.Own << arguments.constFirst();
    split.Qt << arguments.constFirst();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            split.Own << arguments.mid(i);
            break;
        }
        const bool joined = argument.contains(QLatin1Char('='));
        const TQtOption *option = QtOptionOf(argument, joined);
        if (option == nullptr) {
            split.Own << argument;
            continue;
        }
        split.Qt << argument;
        if (joined || option->Value == TValue::None)
            continue;
        if (i + 1 == arguments.size()) {
            split.Mistake = QCoreApplication::translate("TCommandLine", "Missing value after '%1'.").arg(argument);
            break;
        }
        split.Qt << arguments.at(++i);
    }
    return split;
}
