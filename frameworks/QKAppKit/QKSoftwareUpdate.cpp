/*
 * Hands out one process-wide updater, built on the first call, or the unowned replacement while
 * one is set.
 */
#include "frameworks/QKAppKit/QKSoftwareUpdate.h"

namespace {

QKSoftwareUpdate* replacement = nullptr;

} // namespace

QKSoftwareUpdate& QKSoftwareUpdate::sharedSoftwareUpdate()
{
    static QKSoftwareUpdate shipped;
    return replacement ? *replacement : shipped;
}

void QKSoftwareUpdate::setSharedSoftwareUpdateForTesting(QKSoftwareUpdate* update)
{
    replacement = update;
}
