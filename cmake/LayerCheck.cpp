// Linked with every object of one game library and only the libraries that
// library declares (see tc_layer_check): it does nothing, it only has to link.
int main() {
  return 0;
}
