// the login authentication component
