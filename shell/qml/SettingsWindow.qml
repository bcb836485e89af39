import Brenvix

// Still missing: the settings; until they are built, a placeholder.
PlaceholderWindow {}
