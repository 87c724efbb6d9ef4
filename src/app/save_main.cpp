// toyshop-save: inspect and build save files.
int main() { return 0; }
