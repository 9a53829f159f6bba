#pragma once
// The foot of a printed report's page: a band that holds the page's number on the right.
// Qt header: include from this folder's .cpp files only.
class QPagedPaintDevice;
class QPainter;

namespace vordan::report {

// The band's height in the device's units.
double footHeight(const QPagedPaintDevice& device);

// Draws `number` at the foot of the page being painted, with the painter's transform reset.
void paintPageNumber(QPainter& painter, const QPagedPaintDevice& device, int number);

}  // namespace vordan::report
