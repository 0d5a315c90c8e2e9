// The geometry the paper makers publish for their commonest sheets, where
// gLabels' templates place the labels differently: it replaces the template's
// label size and layout before equivalent parts take them over.
#pragma once

#include "GlabelsTemplates.h"

#include <QList>

void applyPublishedGeometry(QList<GlabelsTemplate>& templates);
