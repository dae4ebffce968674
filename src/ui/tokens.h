/*
 * Compile-time colour constants, each written as 0xAARRGGBB with an alpha of FF, so all are
 * opaque; a value without that leading FF would have an alpha of 0. They are inline, so many
 * sources can include them and share one definition.
 */
#pragma once

#include <QRgb>

// The colours of the two looks: the light desk screens and the dark classroom stage.
namespace Tokens {
// Desk
inline constexpr QRgb brand = 0xFF6A5ACD;
inline constexpr QRgb brandTint = 0xFFEEEBFA;
inline constexpr QRgb sky = 0xFF1B9BC0;
inline constexpr QRgb coral = 0xFFFF7E6B;
inline constexpr QRgb page = 0xFFF7F6FA;
inline constexpr QRgb danger = 0xFFC4342A;
inline constexpr QRgb dangerTint = 0xFFFBE4E1;
inline constexpr QRgb ink = 0xFF26233F;
inline constexpr QRgb inkMuted = 0xFF6D6A7B;
inline constexpr QRgb inkFaint = 0xFFA19EB3;
inline constexpr QRgb line = 0xFFE5E3F0;
inline constexpr QRgb navy = 0xFF0D0D54;
inline constexpr QRgb success = 0xFF17795C;
// Stage
inline constexpr QRgb stageGlow = 0xFF2B1F86;
inline constexpr QRgb stageDeep = 0xFF0B0A2E;
inline constexpr QRgb stagePanel = 0xFF1B1856;
inline constexpr QRgb stageLine = 0xFF2E2A78;
inline constexpr QRgb stageText = 0xFFF2F0FF;
inline constexpr QRgb stageMuted = 0xFFA9A4D8;
inline constexpr QRgb aqua = 0xFF80EDE8;
inline constexpr QRgb amber = 0xFFF4B740;
inline constexpr QRgb correct = 0xFF22B07D;
// Medals
inline constexpr QRgb gold = 0xFFF5C542;
inline constexpr QRgb silver = 0xFFC9D1DE;
inline constexpr QRgb bronze = 0xFFD08B4E;

// Position selects the colour, and valid indexes run from 0 to 5. Entries 0, 1 and 5 follow
// `brand`, `sky` and `coral`, so editing those constants changes these too.
inline constexpr QRgb optionColors[] = {brand, sky, 0xFFE29B1E, 0xFFD9559B, 0xFF1FA67A, coral};
} // namespace Tokens
