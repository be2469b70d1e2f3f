// The operator's commands beside "serve": accounts and shared scenes, on the server's database.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

struct OperatorCommand
{
    QStringList args; // the command and its positional arguments
    QDir dataDir;
    QString databaseUrl;
    QString passwordFile;
};

// Whether `name` is one of these commands.
bool isOperatorCommand(const QString& name);
// Runs one; the process's exit code. Errors go to standard error as one line each.
int runOperatorCommand(const OperatorCommand& command);
