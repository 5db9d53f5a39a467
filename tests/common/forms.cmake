# window mechanism tests
