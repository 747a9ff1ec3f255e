// The windowed launcher's failure box setting, one rule for the three
// programs that meet it: launchstamp --failure-dialog writes it, the
// launcher reads it once a start has failed, the launch check reports it.
// A resource of type RT_RCDATA and this id, one byte: 0 for never shown,
// 1 for shown; without it the box is shown.
#pragma once

#include <cstdint>

constexpr std::uint16_t failureDialogSettingType = 10;  // RT_RCDATA
constexpr std::uint16_t failureDialogSettingId = 200;
