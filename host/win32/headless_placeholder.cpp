// Replaced by the headless layer sources.
