// The model of the kit library store: a Kit per imported kit and an Object
// per picture, every attribute a string, the pictures deleted with their kit;
// with the indexes of the browser's queries.
#pragma once

#include "platform/store/ObjectModel.h"

#include <QString>

#include <memory>

extern const QString YTKitEntity; // "Kit"
extern const QString YTObjectEntity; // "Object"

std::shared_ptr<const platform::ObjectModel> YTVellumarkModel();
