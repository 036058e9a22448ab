// Replaced by the user-interface library sources.
