// File properties (file_properties.h) for a carried name (see uPathCodec.h).
#pragma once

#include "file_properties.h"
#include "uDateTime.h"

#include <QString>

// GetFileProperties of file_properties.h; Path is a carried name of any length.
bool GetFileProperties(const QString& Path, TFileProperties& Properties, int* Error = nullptr);
