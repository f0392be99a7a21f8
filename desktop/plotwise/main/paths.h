// Folders of the route calculator: the settings keep the export folders relative to the
// simulator folder, with backslashes, as the Windows program wrote them; these helpers join them
// to real paths (matching names without regard to case, as Windows does) and cut chosen folders
// back to relative ones.
#pragma once

#include <QString>
#include <optional>

namespace plotwise {

// folder with a trailing separator ("/" or "\" kept when present, else the native one).
QString WithTrailingSeparator(const QString& folder);

// base joined with a relative path written with "\" or "/"; each existing component is matched
// without regard to case, missing ones are kept as written.
QString ResolveBelow(const QString& base, const QString& relative);

// The folder chosen below the simulator folder as a relative path with backslashes and a
// trailing backslash ("Gauges\Data\"); nothing when chosen lies outside the simulator folder.
std::optional<QString> RelativeToSimulatorFolder(const QString& fsPath, const QString& chosen);

}  // namespace plotwise
