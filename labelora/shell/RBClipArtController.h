// The graphics drawer's photo browser: the outside browser, answering its
// questions about the design from the design editor and inserting through it.
#pragma once

#include "frameworks/VARureru/QKClipArtController.h"

class RBClipArtController : public QKClipArtController {
public:
    using QKClipArtController::QKClipArtController;

    double zoomFactor() const override;
    QRectF topPageRect() const override;

protected:
    void insertImageAtPath(const QString& path) override;

private:
    class RBEditController* editor() const;
};
