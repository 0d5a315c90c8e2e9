// Reads the label templates of gLabels' template files (XML, with or without
// its namespace): page, label shape and layouts, all lengths in points.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct GlabelsLayout {
    int nx = 0;
    int ny = 0;
    double x0 = 0;
    double y0 = 0;
    double dx = 0;
    double dy = 0;
};

enum class GlabelsShape { None, Rectangle, Round, Ellipse, Disc };

struct GlabelsTemplate {
    QString sourceFile;
    QString brand;
    QString part;
    QString paperId; // "US-Letter", "A4", "Other" and so on
    QString description;
    QString equiv; // the part this one equals; its other fields come from that part
    QStringList categories;
    double pageWidth = 0; // only for the paper "Other"
    double pageHeight = 0;
    GlabelsShape shape = GlabelsShape::None;
    int shapeCount = 0;
    double width = 0; // rectangle, ellipse, and a disc cut to a frame
    double height = 0;
    double round = 0; // corner radius of a rectangle
    double radius = 0; // round label and disc
    double hole = 0; // disc
    QList<GlabelsLayout> layouts;
};

// A length such as "2.5in", "70mm", "1cm", "3pc" or "12" (points) in points;
// false when the text is no length.
bool glabelsLengthInPoints(const QString& text, double* points);

// Reads every template of one file in file order; false and a message when the
// file cannot be read or is no template file.
bool readGlabelsTemplateFile(const QString& path, QList<GlabelsTemplate>* templates, QString* error);

// Gives each equivalent part the page, shape, layouts and description of the
// part it names (same brand); an equivalent whose part is unknown keeps no shape.
void resolveGlabelsEquivalents(QList<GlabelsTemplate>& templates);
