#pragma once

// The program's own texts and addresses, kept in one place. Plain data without
// Qt, so that the core (the update script's User-Agent) shares it with the windows.
// Macros only so that the texts below can be joined from them at compile time.
#define KALMORA_PRODUCT_TOKEN "dyndns"
#define KALMORA_VERSION "0.3.1"
#define KALMORA_COPYRIGHT "Copyright \u00A9 2026 The Kalmora developers"

namespace AppInfo {

// The option package this build configures.
inline constexpr char ProductToken[] = KALMORA_PRODUCT_TOKEN;
inline constexpr char Version[] = KALMORA_VERSION;
inline constexpr char ContactAddress[] = "kalmora@example.org";

inline constexpr char CopyrightLine[] = KALMORA_COPYRIGHT;
inline constexpr char AuthorAddress[] = "https://kalmora.example.org/";
inline constexpr char DistributionAddress[] = "https://norrik.example.org/";
inline constexpr char SponsorAddress[] = "https://brimwell.example.org/";

} // namespace AppInfo
