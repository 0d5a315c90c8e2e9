/*
 * Keeps a plain pointer to the installed print service; it starts null, so callers of
 * sharedService have to check.
 */
#include "labelora/model/RBPrintingService.h"

const QString RBPrintingErrorDomain = QStringLiteral("RBPrintingErrorDomain");

namespace {

RBPrintingService* installedService = nullptr;

} // namespace

RBPrintingService* RBPrintingService::sharedService()
{
    return installedService;
}

void RBPrintingService::setSharedService(RBPrintingService* service)
{
    installedService = service;
}
