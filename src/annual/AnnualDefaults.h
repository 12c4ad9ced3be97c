// The annual dialog's defaults in a section of their own of the settings file.
#pragma once

#include <string_view>

#include "Annual.h"
#include "AnnualSettings.h"

namespace zarvik {

// Built-in defaults with N, r, g, the exchanger kind and the factors taken from the settings
// file (the keys of kAnnualSettings); an entry that is missing, does not convert or lies out of
// range keeps its built-in value. The investment and the season switches are not defaults: they
// keep their built-in values. Reading never creates or changes the file.
AnnualInputs LoadAnnualDefaults();

// Writes N, r, g, the exchanger kind and the factors into their section, keeping every other
// section, key and comment; the file is replaced as a whole or not at all. False on failure.
[[nodiscard]] bool SaveAnnualDefaults(const AnnualInputs& inputs);

}  // namespace zarvik
