#include "platform/ErrorReport.h"

#include <QFileInfo>
#include <cstdio>
#include <exception>

#include "platform/Exceptions.h"

namespace platform {

namespace {
ErrorSink& Sink()
{
    static ErrorSink sink;
    return sink;
}
bool reportOpen = false;
}  // namespace

QString ErrorDisplayText(const QString& message)
{
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

QString ApplicationTitle(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

void SetErrorSink(ErrorSink sink)
{
    Sink() = std::move(sink);
}

void ReportError(const QString& message)
{
    if (reportOpen)
        return;
    const QString text = ErrorDisplayText(message);
    if (!Sink()) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    // The sink may run a modal loop in which further events fail; the flag
    // keeps their reports from piling up on top of this one.
    reportOpen = true;
    try {
        Sink()(text);
    } catch (...) {
        reportOpen = false;
        throw;
    }
    reportOpen = false;
}

bool ReportOpen()
{
    return reportOpen;
}

void ReportCurrentException()
{
    try {
        throw;
    } catch (const Exception& e) {
        ReportError(e.Message());
    } catch (const std::exception& e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportError(QString());
    }
}

}  // namespace platform
