// Empty translation unit: the shared object that proves the business library links alone.
