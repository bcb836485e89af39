import Brenvix

// Still missing: the page itself; until it is built, a stand-in.
SettingsStandIn {
    index: 0
}
