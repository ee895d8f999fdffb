// Placeholder until the radii land.
