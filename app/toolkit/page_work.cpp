/*
 * Reads an exception's message as UTF-8, with a fixed text standing in for an empty one.
 */
#include "toolkit/page_work.h"

QString failureText(const std::exception &error)
{
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}
