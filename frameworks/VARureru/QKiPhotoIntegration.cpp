/*
 * Asks for the pictures folder once, at construction, and keeps it; the global pointer starts out
 * null.
 */
#include "frameworks/VARureru/QKiPhotoIntegration.h"

#include "platform/foundation/StandardFolders.h"

std::unique_ptr<QKiPhotoIntegration> RBiPhotoIntegrator;

QKiPhotoIntegration::QKiPhotoIntegration()
    : _picturesFolder(platform::picturesFolder())
{
}

QString QKiPhotoIntegration::description() const
{
    return QStringLiteral("<QKiPhotoIntegration: pictures folder %1>").arg(_picturesFolder);
}
