/*
 * Keeps one lazily made QPrinter behind a pointer; its deleter nulls that, so a later call would
 * make another.
 */
#include "simulator/sharedprinter.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {

QPrinter* g_printer = nullptr;

void DeletePrinter() {
    delete g_printer;
    g_printer = nullptr;
}

}  // namespace

QPrinter& SharedPrinter() {
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        qAddPostRoutine(DeletePrinter);
    }
    return *g_printer;
}
