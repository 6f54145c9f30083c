#pragma once

#include <QAccessible>

class QWidget;

namespace vantrel::qt
{
    // The role a screen reader is told for the widget, where Qt's own would mislead it (a
    // plain widget is a "filler", a frame drawn as a rule a "frame").
    void setAccessibleRole(QWidget *widget, QAccessible::Role role);

    // Makes Qt ask the program for the accessible interfaces of its widgets: those given a
    // role above, and the pick-only lists, which Qt on Linux names by their current entry and
    // labels only by a label on screen, so that a list without one had nothing that said what
    // it chooses. Once the application object exists.
    void installAccessibleInterfaces();
}
