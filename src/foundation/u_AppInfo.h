#pragma once

// The program's own texts and addresses, kept in one place. Plain data without
// Qt, so that the core (the update script's User-Agent) shares it with the windows.
namespace AppInfo {

// The option package this build configures.
inline constexpr char ProductToken[] = "dyndns";
inline constexpr char Version[] = "0.3.1";
// Where the spec of a title is "the application's title": message boxes and
// the script's success message. Qt's application display name stays unset,
// which would change every window's caption.
inline constexpr char ApplicationTitle[] = "Kalmora for dyndns";
inline constexpr char ContactAddress[] = "kalmora@example.org";

inline constexpr char TitleLine[] = "Kalmora 0.3.1 for the dyndns package";
inline constexpr char CopyrightLine[] = "Copyright \u00A9 2026 The Kalmora developers";
inline constexpr char AuthorAddress[] = "https://kalmora.example.org/";
inline constexpr char DistributionAddress[] = "https://norrik.example.org/";
inline constexpr char SponsorAddress[] = "https://brimwell.example.org/";
inline constexpr char LicenceNotice[] =
    "Kalmora 0.3.1\n"
    "Copyright \u00A9 2026 The Kalmora developers\n"
    "Kalmora is free software under the MIT licence.\n"
    "It comes without any warranty; see the LICENSE file for details.";

} // namespace AppInfo
