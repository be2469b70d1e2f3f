// Prints where a program lying in the same folder finds what comes with the programs, one "ITEM=PATH" a
// line: "data:RELATIVE" for a data file or folder, "program:NAME" for a companion program. Copied beside the
// installed programs, it answers for them.
#include "GuardedProcess.h"
#include "PlatformPaths.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    for (const QString& item : app.arguments().mid(1)) {
        const QString name = item.section(QLatin1Char(':'), 1);
        const QString path = item.startsWith(QLatin1String("program:")) ? quorvane::companionProgram(name)
                                                                        : quorvane::programDataPath(name);
        out << item << '=' << path << '\n';
    }
    return 0;
}
