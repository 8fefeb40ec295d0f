// Fixture of the link check of the layers: a call that points down passes.
int probe_ui_base();

int probe_data_value() { return probe_ui_base() + 40; }
