// The sag table as a file: CSV for a spreadsheet, or an A4 portrait PDF for the maker.
#pragma once

#include "surface/sagtable.h"

#include <QString>

// Writes the table by the file's extension (.csv, .pdf), whole or not at all; false with a
// one-line message otherwise. The path is the system's bytes (QFile::encodeName of a chosen name).
bool WriteSagTable(const SagTableDocument& document, const std::string& path, QString* error);
