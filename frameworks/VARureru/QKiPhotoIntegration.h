// The link between the photo browser and the user's pictures: here the
// pictures folder, which the browser lists.
#pragma once

#include <QString>

#include <memory>

class QKiPhotoIntegration {
public:
    QKiPhotoIntegration();

    const QString& picturesFolder() const { return _picturesFolder; }
    // A line for the log.
    QString description() const;

private:
    QString _picturesFolder;
};

// The application's one integration, made when the photo browser first shows.
extern std::unique_ptr<QKiPhotoIntegration> RBiPhotoIntegrator;
