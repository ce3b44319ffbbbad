#pragma once

#include <QString>

class TIniFile;

// The first start of an installed program: no database folder is configured and the data
// folder holds no database. Offers to create one there, with demonstration data or empty
// (the same as --create-database); "取消" leaves the choice of an existing file to the usual
// open dialog. Returns false only when creating failed (the user has been told).
bool OfferFirstDatabase(TIniFile &config, const QString &dataDir);
