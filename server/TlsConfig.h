// The server's HTTPS settings from the operator's PEM files.
#pragma once

#include <QSslConfiguration>
#include <QString>

// The certificate (with the chain that follows it in the file) and the private key (RSA or EC, not
// encrypted). False with *error set to one line when a file cannot be read, holds no such thing,
// or this system has no TLS.
bool loadTlsConfiguration(const QString& certificateFile, const QString& keyFile, QSslConfiguration* config,
                          QString* error);
