import Brenvix

// Still missing: the first run; until it is built, a placeholder.
PlaceholderWindow {}
