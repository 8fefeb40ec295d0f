// Fixture of the link check of the layers: a lower library that calls a higher one.
int probe_data_value();

int probe_ui_base() { return 1; }

int probe_ui_value() { return probe_data_value() + 1; }
